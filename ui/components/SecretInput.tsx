// A field for a connection secret the vault may already hold. The host sends a stored secret
// only masked (eight "•" and its last four characters); left as it is, the masked text stands
// for the stored secret. It cannot be edited in part: typing replaces it whole, and taking any
// of it away empties the field. While the field shows the stored secret it says so beside it,
// and shows the masked form as text.
import type { InputHTMLAttributes } from 'react';
import { useTexts } from '../i18n';

const BULLETS = '••••••••';

// What the field holds after the user changed `previous` into `next`, given the masked form
// of the stored secret (null when none is stored).
export function typedOverMask(previous: string, next: string, mask: string | null): string {
  if (mask === null || previous !== mask) return next;
  if (next.includes(mask)) return next.replace(mask, '');
  return next.includes(BULLETS.charAt(0)) ? '' : next;
}

interface SecretInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange' | 'type'> {
  'data-testid': string;
  // A secret that is also an address (a webhook's) stays readable while it is typed.
  type?: 'password' | 'url';
  value: string;
  // The masked form the host sent for the stored secret, null when none is stored.
  mask: string | null;
  onChange: (value: string) => void;
  noteClassName?: string;
}

export default function SecretInput({
  value,
  mask,
  onChange,
  noteClassName,
  type = 'password',
  ...input
}: SecretInputProps) {
  const t = useTexts();
  const showsStored = mask !== null && value === mask;
  return (
    <>
      <input
        {...input}
        // The masked form shows as it is, so that its last four characters tell which secret is stored.
        type={showsStored ? 'text' : type}
        value={value}
        autoComplete="off"
        spellCheck={false}
        data-stored={showsStored ? 'true' : 'false'}
        onFocus={(event) => showsStored && event.target.select()}
        onChange={(event) => onChange(typedOverMask(value, event.target.value, mask))}
      />
      {showsStored && (
        <span
          data-testid={`${input['data-testid']}-stored`}
          className={noteClassName ?? 'text-[11px] font-normal text-emerald-700'}
        >
          {t.secrets.stored}
        </span>
      )}
    </>
  );
}

// The two languages' flags, drawn: as emoji they need a colour emoji font, and without one they
// show as two letter boxes.
import type { Language } from '../i18n';

const stripes = Array.from({ length: 7 }, (_, i) => i * (20 / 6.5));

export default function Flag({ language }: { language: Language }) {
  return (
    <svg
      width={30}
      height={20}
      viewBox="0 0 30 20"
      aria-hidden="true"
      className="shrink-0 overflow-hidden rounded-[3px] ring-1 ring-slate-900/10"
    >
      {language === 'vi' ? (
        <>
          <rect width={30} height={20} fill="#da251d" />
          <polygon
            fill="#ffcd00"
            points="15,4 16.35,8.15 20.71,8.15 17.18,10.71 18.53,14.85 15,12.29 11.47,14.85 12.82,10.71 9.29,8.15 13.65,8.15"
          />
        </>
      ) : (
        <>
          <rect width={30} height={20} fill="#ffffff" />
          {stripes.map((y) => (
            <rect key={y} y={y} width={30} height={20 / 13} fill="#b22234" />
          ))}
          <rect width={13} height={(20 / 13) * 7} fill="#3c3b6e" />
          {[2, 5, 8, 11].flatMap((x) =>
            [2.2, 5.4, 8.6].map((y) => <circle key={`${x}-${y}`} cx={x} cy={y} r={0.7} fill="#ffffff" />),
          )}
        </>
      )}
    </svg>
  );
}

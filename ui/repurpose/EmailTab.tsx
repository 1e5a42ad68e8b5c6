import { Mail } from 'lucide-react';
import type { Article } from '../bridge';
import { useTexts } from '../i18n';
import { newsletterText } from './copyTexts';
import CopyButton from './CopyButton';
import { runRepurpose, type RepurposeState } from './repurposeActions';
import RunButton from './RunButton';

export default function EmailTab({ article, state }: { article: Article; state: RepurposeState }) {
  const r = useTexts().repurpose;
  const mail = state.newsletter;
  return (
    <div className="flex flex-col gap-4">
      <RunButton
        testId="btn-do-email-newsletter"
        idle={r.runEmail}
        busyLabel={r.runningEmail}
        busy={state.busy}
        onRun={() => void runRepurpose(article, 'email')}
      />
      {mail && (
        <div data-testid="email-result" className="flex flex-col gap-3 text-sm text-slate-700">
          <div>
            <p className="text-xs font-semibold text-slate-600">
              <Mail size={13} className="mr-1.5 inline align-[-2px] text-indigo-600" aria-hidden="true" />
              {r.subjectLines}
            </p>
            <ol className="list-decimal pl-5">
              {mail.subjectLines.map((line, index) => (
                <li key={index}>{line}</li>
              ))}
            </ol>
          </div>
          {mail.previewText && (
            <p>
              <b>Pre-header:</b> {mail.previewText}
            </p>
          )}
          <div className="flex flex-col gap-2 rounded-xl bg-white p-4 ring-1 ring-slate-200">
            <p className="font-bold">{mail.greeting}</p>
            <p className="whitespace-pre-line">{mail.body}</p>
            {mail.callToAction && (
              <span className="self-start rounded-lg bg-indigo-600 px-4 py-2 text-xs font-semibold text-white">
                {mail.callToAction.buttonText}
              </span>
            )}
            <p>{mail.signOff}</p>
          </div>
          <div>
            <CopyButton label={r.copyEmail} text={newsletterText(mail)} copied={state.copied} testId="btn-copy-email" />
          </div>
        </div>
      )}
    </div>
  );
}

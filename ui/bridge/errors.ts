// What a failure says to the user: the sentence it carries (a host command's rejection carries
// the host's), else the fallback, by default "unknown error" in the interface language.
import { currentTexts } from '../i18n';

export function messageOf(error: unknown, fallback: string = currentTexts().frame.unknownError): string {
  const message = error instanceof Error ? error.message : '';
  return message || fallback;
}

// The auditor panel's link to the host: the audit it pushes after any change of the five
// inputs.
import { onHostEvent } from '../bridge';
import { setSeoReport } from './seoReportStore';

export function listenToSeoReports(): () => void {
  return onHostEvent('seo-report', ({ articleId, report }) => setSeoReport(articleId, report));
}

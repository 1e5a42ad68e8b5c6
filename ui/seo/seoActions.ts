// The SEO column's links to the host: the audit it pushes after any change of the five inputs,
// and the connected WordPress site the search preview's address starts with.
import { callHost, onHostEvent } from '../bridge';
import { setSeoReport } from './seoReportStore';

export function listenToSeoReports(): () => void {
  return onHostEvent('seo-report', ({ articleId, report }) => setSeoReport(articleId, report));
}

// The site's address without a trailing "/", or '' when none is connected or it cannot be read.
export async function connectedSiteAddress(): Promise<string> {
  try {
    const records = await callHost('publish_connection_records');
    return (records.wordpress?.record.siteUrl ?? '').trim().replace(/\/+$/, '');
  } catch {
    return '';
  }
}

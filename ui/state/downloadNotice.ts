// The notice after a backup went to Downloads, naming the file, for NOTICE_MS; and, for it and
// the Word export's notice, the "Mở thư mục" / "Open folder" that shows the file in the file
// manager (the host picks the way, and opens nothing but Downloads).
import { callHost, messageOf } from '../bridge';
import { showAlert } from '../components/messageBox';
import { createTimedNotice } from '../lib/timedNotice';

export const BACKUP_NOTICE_MS = 8000;

const savedBackup = createTimedNotice<string>(BACKUP_NOTICE_MS);

export function useSavedBackup(): string | null {
  return savedBackup.use();
}

export function showBackupNotice(fileName: string): void {
  savedBackup.show(fileName);
}

export function dismissBackupNotice(): void {
  savedBackup.hide();
}

// A test's fresh start.
export function resetBackupNotice(): void {
  savedBackup.reset();
}

export async function showInDownloads(fileName: string): Promise<void> {
  try {
    await callHost('open_downloads_folder', { fileName });
  } catch (error) {
    await showAlert(messageOf(error));
  }
}

// Screen texts of the storage notice and the save history, in both interface languages.
// (The start-up gate speaks Vietnamese only: it shows before the settings are read.)
export type Language = 'vi' | 'en';

const texts = {
  vi: {
    errorTitle: 'Chưa lưu được thay đổi',
    errorAdvice: 'Hãy tải bản sao lưu trước khi đóng ứng dụng.',
    recoveredTitle: 'Đã phục hồi từ bản lưu dự phòng',
    recoveredText: 'Bản lưu mới nhất bị lỗi. Hãy kiểm tra nội dung bài viết và tải bản sao lưu.',
    downloadBackup: 'Tải bản sao lưu',
    retrySave: 'Thử lưu lại',
    dismissRecovered: 'Đóng thông báo phục hồi',
    historyTitle: 'Lịch sử lưu bài viết',
    historyClose: 'Đóng lịch sử',
    historyNote:
      'Giữ tối đa 20 bản dự phòng gần đây và bản mới nhất. Khôi phục sẽ áp dụng cho toàn bộ thư viện bài viết.',
    historyUnreadable: 'Không thể đọc lịch sử lưu.',
    historyWait: 'Vui lòng chờ…',
    historyArticlesVersion: 'bài viết · Bản',
    historyRestore: 'Khôi phục',
    historyEmpty: 'Chưa có bản lưu.',
    historyConfirmRestore: 'Khôi phục toàn bộ thư viện bài viết? Bản hiện tại sẽ được giữ trong lịch sử.',
    historyRestoreFailed:
      'Chưa thể lưu dự phòng bản hiện tại. Chưa khôi phục; hãy tải bản sao lưu và thử lại.',
  },
  en: {
    errorTitle: 'Changes have not been saved',
    errorAdvice: 'Download a backup before closing.',
    recoveredTitle: 'Recovered a backup version',
    recoveredText:
      'The latest saved version was damaged. Please review your articles and download a backup.',
    downloadBackup: 'Download backup',
    retrySave: 'Retry save',
    dismissRecovered: 'Dismiss recovery notice',
    historyTitle: 'Article save history',
    historyClose: 'Close history',
    historyNote:
      'Keeps up to 20 recent checkpoints and the latest version. Restoring applies to the entire article library.',
    historyUnreadable: 'Could not read saved versions.',
    historyWait: 'Please wait…',
    historyArticlesVersion: 'articles · Version',
    historyRestore: 'Restore',
    historyEmpty: 'No saved versions yet.',
    historyConfirmRestore:
      'Restore the entire article library? The current version will be kept in history.',
    historyRestoreFailed: 'Could not back up the current version. Download a backup and try again.',
  },
} as const;

export type StorageTextKey = keyof (typeof texts)['vi'];

// English when the language is "en", Vietnamese otherwise.
export function storageText(language: string | undefined, key: StorageTextKey): string {
  return texts[language === 'en' ? 'en' : 'vi'][key];
}

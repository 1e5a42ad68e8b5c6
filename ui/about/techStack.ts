// What the program is made of, as the about page tells it.
import type { Language } from '../i18n';

export interface TechEntry {
  name: string;
  role: string;
  description: string;
}

export const techStack: Record<Language, TechEntry[]> = {
  vi: [
    { name: 'GTK 3 + WebKitGTK', role: 'Nền tảng máy tính', description: 'Một chương trình C++20 gọn nhẹ giữ cửa sổ, kho bí mật được mã hóa và toàn bộ xử lý dữ liệu.' },
    { name: 'React 19 + TypeScript', role: 'Giao diện', description: 'Các màn hình được vẽ lại tức thì theo dữ liệu mà chương trình gửi lên.' },
    { name: 'TipTap 3', role: 'Trình soạn thảo', description: 'Soạn thảo văn bản định dạng trực quan, lưu lại dưới dạng Markdown sạch.' },
    { name: 'Google Gemini', role: 'Mô hình AI', description: 'Viết dàn ý, từng phân đoạn bài viết và nội dung đa kênh bằng khóa API của chính bạn.' },
    { name: 'Tailwind CSS 4', role: 'Giao diện & phong cách', description: 'Hệ thống lớp tiện ích cho bố cục gọn gàng, nhất quán trên mọi màn hình.' },
    { name: 'Vitest + GoogleTest + WebDriver', role: 'Kiểm thử', description: 'Kiểm thử từng màn hình, từng mô-đun C++ và cả cửa sổ thật từ đầu đến cuối.' },
  ],
  en: [
    { name: 'GTK 3 + WebKitGTK', role: 'Desktop runtime', description: 'A lean C++20 program that owns the window, the encrypted secret vault and all data handling.' },
    { name: 'React 19 + TypeScript', role: 'Interface framework', description: 'Screens redraw at once from the data the program sends them.' },
    { name: 'TipTap 3', role: 'Rich-text editor', description: 'What-you-see editing, stored back as clean Markdown.' },
    { name: 'Google Gemini', role: 'AI model family', description: 'Writes outlines, article sections and multi-channel copy with your own API keys.' },
    { name: 'Tailwind CSS 4', role: 'Styling system', description: 'Utility classes for a tidy, consistent layout on every screen.' },
    { name: 'Vitest + GoogleTest + WebDriver', role: 'Test harness', description: 'Tests every screen, every C++ module and the real window end to end.' },
  ],
};

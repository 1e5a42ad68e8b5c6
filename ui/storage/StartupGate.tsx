// Start-up gate: for now only its running panel, shown while the host opens the stored data.
export default function StartupGate() {
  return (
    <div className="flex h-screen w-screen items-center justify-center">
      <div
        role="status"
        data-testid="startup-gate-running"
        className="flex max-w-md flex-col items-center gap-3 rounded-2xl bg-white px-10 py-8 text-center shadow-sm ring-1 ring-slate-200"
      >
        <div className="h-8 w-8 animate-spin rounded-full border-4 border-slate-200 border-t-indigo-600" aria-hidden="true" />
        <h1 className="text-lg font-bold text-slate-800">Đang mở dữ liệu…</h1>
        <p className="text-sm text-slate-500">Vui lòng chờ trong khi ứng dụng đọc và bảo vệ bài viết đã lưu.</p>
      </div>
    </div>
  );
}

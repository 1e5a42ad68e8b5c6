// The one list of what the page may ask the host and what the host tells the page.
// Command names are the host's (snake case); each entry gives the argument object and the
// result. Events are kebab case with their payloads. Add your entries to both maps.

export interface AppInfo {
  name: string;
  version: string;
}

export interface HostCommands {
  app_info: { args: Record<string, never>; result: AppInfo };
  // Window facilities behind onCloseRequested / destroyWindow.
  register_close_handler: { args: Record<string, never>; result: null };
  unregister_close_handler: { args: Record<string, never>; result: null };
  destroy_window: { args: Record<string, never>; result: null };
}

export type CommandName = keyof HostCommands;

export interface HostEvents {
  // The user asked to close the window while a close handler is registered.
  'window-close-requested': Record<string, never>;
}

export type EventName = keyof HostEvents;

// The DOM event on window through which the host delivers its events.
export const HOST_EVENT_DOM_NAME = 'vellora-host-event';
// The message handler that carries commands.
export const COMMAND_CHANNEL = 'vellora';

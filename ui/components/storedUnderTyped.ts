// A form filled from the vault: the stored record arrives after the form is shown, and what was
// typed meanwhile stays. Every field starts empty, so a field that holds text was typed in.
export function storedUnderTyped<R extends object>(stored: R, typed: R): R {
  const merged = { ...stored };
  for (const [name, value] of Object.entries(typed)) {
    if (value) merged[name as keyof R] = value as R[keyof R];
  }
  return merged;
}

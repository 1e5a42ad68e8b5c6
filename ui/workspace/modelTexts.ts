// How a catalogue model reads in the interface language: its badge and description (and the
// custom entry's name) from the tables, by id. Only for the catalogue's entries: a scanned
// model keeps what Google says of it.
import type { ModelInfo } from '../bridge';
import type { Texts } from '../i18n';

export function catalogueModel(t: Texts, model: ModelInfo): ModelInfo {
  const texts: Readonly<Record<string, string | undefined>> = t.models;
  return {
    ...model,
    name: texts[`${model.id}:name`] ?? model.name,
    badge: texts[`${model.id}:badge`] ?? model.badge,
    description: texts[`${model.id}:description`] ?? model.description,
  };
}

export * from './host';
export type * from './protocol';

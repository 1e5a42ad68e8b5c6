export * from './host';
export * from './images';
export type * from './protocol';

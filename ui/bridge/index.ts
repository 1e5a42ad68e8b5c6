export * from './errors';
export * from './host';
export * from './images';
export type * from './protocol';

import type { vi } from './vi';

export type Language = 'vi' | 'en';

// Every language fills exactly the Vietnamese table's pages and keys: a missing or an extra
// key in another table does not compile.
export type Texts = { readonly [Page in keyof typeof vi]: { readonly [Key in keyof (typeof vi)[Page]]: string } };

// node --import ./tests/web/register_catalogs.mjs: the page's modules find
// their catalogs (catalog_hooks.mjs) under node's test runner too.
import { register } from 'node:module';

register('./catalog_hooks.mjs', import.meta.url);

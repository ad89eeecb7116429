/* Looks like the chamber library to a loader, but one export is missing:
 * there is M_BEGIN and STRUK, no M_RAB. */
void* STRUK = 0;

void M_BEGIN(void** block) {
  if (block != 0) *block = 0;
}

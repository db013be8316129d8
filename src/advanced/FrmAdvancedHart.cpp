/*
 * The window's HART creation step has an empty body.
 */
#include "advanced/FrmAdvanced.h"

void FrmAdvanced::CreaHart()
{
}

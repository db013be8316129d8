#include "advanced/FrmAdvanced.h"

void FrmAdvanced::CreaDisplay()
{
}

#include "advanced/FrmAdvanced.h"

void FrmAdvanced::CreaStartup()
{
}

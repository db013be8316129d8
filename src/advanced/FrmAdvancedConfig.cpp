#include "advanced/FrmAdvanced.h"

void FrmAdvanced::CreaConfig()
{
}

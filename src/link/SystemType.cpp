#include "link/SystemType.h"
#include "common/General.h"

void ImpostaTipoSistema(int tipo)
{
    General::TipoAppli = static_cast<int16_t>(tipo);
}

#pragma once

// Sets the system type (1 pneumatic, 2 hydraulic) and everything that hangs
// on it.
void ImpostaTipoSistema(int tipo);

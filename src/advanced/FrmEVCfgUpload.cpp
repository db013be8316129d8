// The SOV configuration words recomputed from the boxes of the SOV window,
// the inverse of Data2Form.
#include "advanced/FrmEVCfg.h"
#include "common/General.h"

void FrmEVCfg::Form2Data()
{
    const std::array<std::array<QCheckBox*, 4>*, 5> rows{&CkRun, &CkSd1, &CkSd2, &CkSd3, &CkTM};
    uint32_t sd = static_cast<uint32_t>(General::OpzSafetySd);
    for (int r = 0; r < 5; ++r)
        for (int i = 1; i <= 3; ++i) {
            const uint32_t bit = 1u << (3 * r + i - 1);
            sd = (*rows[static_cast<size_t>(r)])[static_cast<size_t>(i)]->isChecked() ? (sd | bit) : (sd & ~bit);
        }
    General::OpzSafetySd = static_cast<int32_t>(sd);

    uint32_t zb = static_cast<uint32_t>(General::EvCfg2) & ~0xFFu;
    for (int i = 0; i < 8; ++i)
        if (CkZB[static_cast<size_t>(i)]->isChecked())
            zb |= 1u << i;
    General::EvCfg2 = static_cast<int32_t>(zb);

    // A spool list without a choice keeps its group as it was.
    uint32_t spool = static_cast<uint32_t>(General::OpzSSDSpool);
    for (int k = 0; k < 3; ++k) {
        const int index = CmbSsdSpool[static_cast<size_t>(k)]->currentIndex();
        if (index < 0)
            continue;
        spool = (spool & ~(3u << (2 * k))) | ((static_cast<uint32_t>(index) & 3u) << (2 * k));
    }
    General::OpzSSDSpool = static_cast<int32_t>(spool);
}

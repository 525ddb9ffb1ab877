/*
 * Maps a declaration to its enumerator's name by a switch without a default. A value outside the
 * enumeration falls past the switch and yields nullptr, so test the result before using it as
 * text. The names are literals and must not be freed.
 */
#include "trix/rules/Declares.h"

namespace oudiro {

const char* ToString(Declares declare) {
    switch (declare) {
        case Declares::Nothing:
            return "Nothing";
        case Declares::NormalSQ:
            return "NormalSQ";
        case Declares::NormalHQ:
            return "NormalHQ";
        case Declares::NormalCQ:
            return "NormalCQ";
        case Declares::NormalDQ:
            return "NormalDQ";
        case Declares::NormalK:
            return "NormalK";
        case Declares::SuperK:
            return "SuperK";
        case Declares::SuperSQ:
            return "SuperSQ";
        case Declares::SuperHQ:
            return "SuperHQ";
        case Declares::SuperCQ:
            return "SuperCQ";
        case Declares::SuperDQ:
            return "SuperDQ";
    }
    return nullptr;
}

}  // namespace oudiro

/*
 * Names a contract for use in texts; a number cast to Domains that matches no enumerator, such as
 * 5, gives nullptr.
 */
#include "trix/rules/Domains.h"

namespace oudiro {

const char* ToString(Domains domain) {
    switch (domain) {
        case Domains::King:
            return "King";
        case Domains::Queens:
            return "Queens";
        case Domains::Diamonds:
            return "Diamonds";
        case Domains::Eats:
            return "Eats";
        case Domains::Trix:
            return "Trix";
    }
    return nullptr;
}

}  // namespace oudiro

/*
 * Names a finishing place by a switch; a value that matches no enumerator gives nullptr, which the
 * caller must test for.
 */
#include "trix/rules/FinishPlace.h"

namespace oudiro {

const char* ToString(FinishPlace place) {
    switch (place) {
        case FinishPlace::First:
            return "First";
        case FinishPlace::Second:
            return "Second";
        case FinishPlace::Third:
            return "Third";
        case FinishPlace::Fourth:
            return "Fourth";
        case FinishPlace::Abandoner:
            return "Abandoner";
    }
    return nullptr;
}

}  // namespace oudiro

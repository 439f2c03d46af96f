#include "ui/OutcomeMessage.h"

#include "outcome/OutcomeText.h"

namespace {

// Success speaks plainly; an outcome the user can mend warns; a stop the
// user asked for, and an output that cannot be made, inform.
UINT StyleFor(JobResult result) {
    switch (result) {
    case JR_DONE:
        return MB_OK;
    case JR_OUTPUT_OPEN_FAILED:
    case JR_STOPPED:
        return MB_ICONINFORMATION;
    case JR_KEY_TOO_SHORT:
    case JR_NO_PREFIX:
    case JR_INPUT_OPEN_FAILED:
    case JR_IO_FAILED:
    case JR_KEY_INVALID:
    case JR_LINK_REFUSED:
        return MB_ICONWARNING;
    }
    return MB_ICONWARNING;
}

}  // namespace

OutcomeMessage OutcomeMessageFor(JobResult result, bool encrypting) {
    return {OutcomeTextSlot(result, encrypting), StyleFor(result)};
}

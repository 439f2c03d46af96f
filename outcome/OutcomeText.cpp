#include "outcome/OutcomeText.h"

TextSlot OutcomeTextSlot(JobResult result, bool encrypting) {
    switch (result) {
    case JR_DONE:
        return encrypting ? TXT_ENCRYPTED : TXT_DECRYPTED;
    case JR_KEY_TOO_SHORT:
        return TXT_KEY_TOO_SHORT;
    case JR_NO_PREFIX:
        return TXT_NO_PREFIX;
    case JR_INPUT_OPEN_FAILED:
        return encrypting ? TXT_NOTHING_TO_ENCRYPT : TXT_NOTHING_TO_DECRYPT;
    case JR_OUTPUT_OPEN_FAILED:
        return TXT_OPEN_ERROR;
    case JR_IO_FAILED:
        return TXT_IO_FAILED;
    case JR_KEY_INVALID:
        return TXT_KEY_INVALID;
    case JR_STOPPED:
        return TXT_STOPPED;
    case JR_LINK_REFUSED:
        return TXT_LINK_REFUSED;
    }
    return TXT_OPEN_ERROR;
}

#include "ui/OutcomeMessage.h"

OutcomeMessage OutcomeMessageFor(JobResult result, bool encrypting) {
    switch (result) {
    case JR_DONE:
        return {encrypting ? TXT_ENCRYPTED : TXT_DECRYPTED, MB_OK};
    case JR_KEY_TOO_SHORT:
        return {TXT_KEY_TOO_SHORT, MB_ICONWARNING};
    case JR_NO_PREFIX:
        return {TXT_NO_PREFIX, MB_ICONWARNING};
    case JR_INPUT_OPEN_FAILED:
        return {encrypting ? TXT_NOTHING_TO_ENCRYPT : TXT_NOTHING_TO_DECRYPT, MB_ICONWARNING};
    case JR_OUTPUT_OPEN_FAILED:
        return {TXT_OPEN_ERROR, MB_ICONINFORMATION};
    case JR_IO_FAILED:
        return {TXT_IO_FAILED, MB_ICONWARNING};
    case JR_KEY_INVALID:
        return {TXT_KEY_INVALID, MB_ICONWARNING};
    case JR_STOPPED:
        return {TXT_STOPPED, MB_ICONINFORMATION};
    }
    return {TXT_OPEN_ERROR, MB_ICONWARNING};
}

// A scanner driver that misbehaves the way real ones may: "pipes" writes to a closed pipe in every call, which raises
// SIGPIPE on the calling thread; "overflow" claims to have read more than it was given room for; "stalls" reads
// nothing, again and again, without an error. Each gives gray pages of 8 x 8 pixels.

// The feature-test macro that asks the C library for POSIX is reserved by name, and meant to be defined here.
#define _POSIX_C_SOURCE 200809L  // NOLINT(bugprone-reserved-identifier)

#include <sane/sane.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

enum { kSide = 8 };

static const SANE_Device kPipes = {"pipes", "Unruly", "pipes", "flatbed scanner"};
static const SANE_Device kOverflow = {"overflow", "Unruly", "overflow", "flatbed scanner"};
static const SANE_Device kStalls = {"stalls", "Unruly", "stalls", "flatbed scanner"};
static const SANE_Device* kDevices[] = {&kPipes, &kOverflow, &kStalls, NULL};

static const SANE_Option_Descriptor kOptionCount = {
    "", "", "", SANE_TYPE_INT, SANE_UNIT_NONE, sizeof(SANE_Word), SANE_CAP_SOFT_DETECT, SANE_CONSTRAINT_NONE, {NULL}};

typedef struct {
    const SANE_Device* kind;
    int left;
} Device;

static Device devices[3];

static void BreakAPipe(void) {
    int ends[2];
    if (pipe(ends) != 0) return;
    close(ends[0]);
    const char byte = 0;
    (void)!write(ends[1], &byte, 1);
    close(ends[1]);
}

SANE_Status sane_unruly_init(SANE_Int* version, SANE_Auth_Callback authorize) {
    (void)authorize;
    if (version) *version = SANE_VERSION_CODE(1, 0, 0);
    BreakAPipe();
    return SANE_STATUS_GOOD;
}

void sane_unruly_exit(void) {
    BreakAPipe();
}

SANE_Status sane_unruly_get_devices(const SANE_Device*** list, SANE_Bool localOnly) {
    (void)localOnly;
    BreakAPipe();
    *list = kDevices;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_unruly_open(SANE_String_Const name, SANE_Handle* handle) {
    BreakAPipe();
    for (int device = 0; kDevices[device]; ++device) {
        if (strcmp(name, kDevices[device]->name) != 0 && !(name[0] == '\0' && device == 0)) continue;
        devices[device].kind = kDevices[device];
        *handle = &devices[device];
        return SANE_STATUS_GOOD;
    }
    return SANE_STATUS_INVAL;
}

void sane_unruly_close(SANE_Handle handle) {
    (void)handle;
    BreakAPipe();
}

const SANE_Option_Descriptor* sane_unruly_get_option_descriptor(SANE_Handle handle, SANE_Int option) {
    (void)handle;
    BreakAPipe();
    return option == 0 ? &kOptionCount : NULL;
}

SANE_Status sane_unruly_control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                       SANE_Int* info) {
    (void)handle;
    BreakAPipe();
    if (info) *info = 0;
    if (option != 0 || action != SANE_ACTION_GET_VALUE) return SANE_STATUS_INVAL;
    *(SANE_Word*)value = 1;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_unruly_start(SANE_Handle handle) {
    BreakAPipe();
    ((Device*)handle)->left = kSide * kSide;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_unruly_get_parameters(SANE_Handle handle, SANE_Parameters* parameters) {
    (void)handle;
    BreakAPipe();
    *parameters = (SANE_Parameters){SANE_FRAME_GRAY, SANE_TRUE, kSide, kSide, kSide, 8};
    return SANE_STATUS_GOOD;
}

SANE_Status sane_unruly_read(SANE_Handle handle, SANE_Byte* data, SANE_Int most, SANE_Int* length) {
    Device* device = handle;
    BreakAPipe();
    *length = 0;
    if (device->kind == &kStalls) return SANE_STATUS_GOOD;
    if (device->left == 0) return SANE_STATUS_EOF;
    const int size = device->left < most ? device->left : most;
    memset(data, 0x80, (size_t)size);
    device->left -= size;
    *length = device->kind == &kOverflow ? most + 1 : size;
    return SANE_STATUS_GOOD;
}

void sane_unruly_cancel(SANE_Handle handle) {
    (void)handle;
    BreakAPipe();
}

SANE_Status sane_unruly_set_io_mode(SANE_Handle handle, SANE_Bool nonBlocking) {
    (void)handle;
    return nonBlocking ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
}

SANE_Status sane_unruly_get_select_fd(SANE_Handle handle, SANE_Int* descriptor) {
    (void)handle;
    (void)descriptor;
    return SANE_STATUS_UNSUPPORTED;
}

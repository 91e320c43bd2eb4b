#include "msg_test_util.h"

#include "shell/crypt.h"

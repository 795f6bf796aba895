#include "shell/passwordstore.h"

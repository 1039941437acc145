#pragma once

// The flag lives with the views: the phone-check screens of the account folder set it too.
#include "views/LanQiPayCenterGlobal.h"

#include "editcontrol/modelseam.h"

ModelSeam& ModelSeam::nullImpl() {
    static ModelSeam impl;
    return impl;
}

#include "app/navigation.h"

#include "app/screen.h"

void goTo(Destination to) { switchToScene(buildScene(to)); }

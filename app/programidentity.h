#pragma once

// The organisation, the program's name and its version, which the settings store and every
// database the program creates take; set by the program and by its build tools alike.
void setProgramIdentity();

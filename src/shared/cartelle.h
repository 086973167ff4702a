#pragma once
#include <QString>

// The data folder's Temp folder ("Temp" and "TEMP" are one folder), created
// when missing; ends with "/".
QString cartella_temp();

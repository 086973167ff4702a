#pragma once
// The pictures of the word processor's tool buttons, drawn here so that they
// need no icon theme.

#include <QIcon>

// The picture of tool button CSCmdBtn<n> (1 to 16).
QIcon icona_strumento(int n);

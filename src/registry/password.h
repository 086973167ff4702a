#pragma once
// The condominium password as the registry keeps it: a salted, slow hash
// ("pbkdf2$<iterations>$<salt>$<hash>", PBKDF2-HMAC-SHA256, base64), never
// the password itself. Blanks at both ends are not part of a password, and
// upper and lower case differ. An empty stored form means no password.

#include <QString>

inline constexpr int ITERAZIONI_PASSWORD = 120000;

// The stored form of a password (empty for an empty or all-blank password).
QString codifica_password(const QString& chiara, int iterazioni = ITERAZIONI_PASSWORD);

// Whether the typed text is the password of the stored form. Also reads the
// older stored form (15 characters, each raised by 3), so registries written
// before keep working until their password is changed.
bool verifica_password(const QString& digitata, const QString& memorizzata);

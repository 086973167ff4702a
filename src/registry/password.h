#pragma once
// The condominium password as the registry keeps it: a salted, slow hash
// ("pbkdf2$<iterations>$<salt>$<hash>", PBKDF2-HMAC-SHA256, base64), never
// the password itself. Blanks at both ends are not part of a password, and
// upper and lower case differ. An empty stored form means no password.

#include <QString>

// Current guidance for PBKDF2-HMAC-SHA256. The count is stored with each hash,
// so a form made with fewer still verifies (and is renewed, below).
inline constexpr int ITERAZIONI_PASSWORD = 600000;

// The stored form of a password (empty for an empty or all-blank password,
// and when the hash could not be made).
QString codifica_password(const QString& chiara, int iterazioni = ITERAZIONI_PASSWORD);

// Whether the typed text is the password of the stored form. Also reads the
// older stored form (15 characters, each raised by 3), so registries written
// before keep working until their password is changed.
bool verifica_password(const QString& digitata, const QString& memorizzata);

// Whether a stored form is older than the present one: the shifted form, or a
// hash of fewer iterations than ITERAZIONI_PASSWORD. False for no password.
bool password_da_rinnovare(const QString& memorizzata);

// Stores a stored form (empty: no password) in the current condominium's slot,
// read afresh, in one action; rec_condo holds the slot as stored afterwards.
// False when the write did not land (the user has been told).
bool scrivi_password_condominio(const QString& memorizzata);

// After the current condominium's password was typed right: an older stored
// form is replaced by the present one, made from the typed text.
void rinnova_password(const QString& digitata);

#include "language/LanguageManager.h"

Language LanguageManager::mLanguage = Language::English;

void LanguageManager::ResetStatics() { mLanguage = Language::English; }

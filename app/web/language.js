// The page follows the game's language. The engine's translator tells it the
// player's choice at start and at every change; the page then sets its lang
// attribute and shows its own texts (those passed to townguardPage.tr and
// townguardPage.text in shell.html, whose Korean is the message id, as in the
// game) in English from the game's catalogue. Both are kept in localStorage, so that the next
// visit's loading page, shown before the program runs, is in the same
// language from its first word.
Module.townguardLanguage = function (code) {
  var page = townguardPage;
  var texts = {};
  Object.keys(page.wanted).forEach(function (korean) {
    texts[korean] = Module.ccall('TownguardTranslate', 'string', ['string'], [korean]);
  });
  page.shown.forEach(function (t) {
    if (t.element.isConnected) t.element.textContent = texts[t.korean];
  });
  page.code = code;
  page.texts = texts;
  document.documentElement.lang = code;
  try {
    localStorage.setItem('townguard-language', JSON.stringify({ code: code, texts: texts }));
  } catch (e) {
    // No storage: the next visit's loading page is in Korean.
  }
};

// Who has the keys: the game, unless the player moved to the page's own
// controls. Tab moves from the game to them (the menu button first), Enter
// and Space then press the focused button, and Esc or a click on the picture
// gives the keys back. The game's listener (host/web/library_zwerk.js) sits
// on the window's bubbling phase, so a key stopped here never reaches it. A
// key that went down for the game comes up for it too, so none stays held.
// The menu holds the page's buttons while playing (ZwerkPage.closeMenu).
(function() {
  'use strict';
  var menu = document.getElementById('menu');
  var menuButton = document.getElementById('menu-button');
  var canvas = document.getElementById('canvas');
  var downForGame = {};  // by code

  // Set by a Tab from the game: a control that a click focused is not the
  // player asking for the keys.
  var tabbed = false;
  function pageHasKeys() {
    if (menu.open) return true;
    var focused = document.activeElement;
    return tabbed && !!focused && focused !== document.body && focused !== canvas;
  }

  function giveBack() {
    tabbed = false;
    if (menu.open) closeMenu();
    if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
  }

  function openMenu() {
    if (menu.open) return;
    menu.showModal();
    menuButton.setAttribute('aria-expanded', 'true');
    // The game lets go of whatever was held, as when the page loses the keys.
    window.dispatchEvent(new Event('blur'));
  }
  function closeMenu() {
    if (!menu.open) return;
    menu.close();
  }
  menu.addEventListener('close', function() {
    menuButton.setAttribute('aria-expanded', 'false');
    // The dialog puts the focus back on the menu button: the keys are the game's again.
    tabbed = false;
    menuButton.blur();
  });
  menuButton.addEventListener('click', function() {
    if (menu.open) closeMenu(); else openMenu();
  });
  document.getElementById('resume').addEventListener('click', closeMenu);
  // A click beside the menu's box (on its backdrop, over the picture).
  menu.addEventListener('click', function(e) {
    if (e.target !== menu) return;
    var r = menu.getBoundingClientRect();
    if (e.clientX < r.left || e.clientX > r.right || e.clientY < r.top || e.clientY > r.bottom) closeMenu();
  });
  canvas.addEventListener('pointerdown', giveBack);

  window.addEventListener('keydown', function(e) {
    if (!pageHasKeys()) {
      if (e.key !== 'Tab') {
        downForGame[e.code] = true;
        return;
      }
      // From the game the first control is the menu button, wherever the
      // focus was last.
      e.preventDefault();
      tabbed = true;
      menuButton.focus();
    }
    e.stopPropagation();
    if (e.key === 'Escape') {
      e.preventDefault();
      giveBack();
    }
  }, true);
  window.addEventListener('keyup', function(e) {
    if (downForGame[e.code]) {
      delete downForGame[e.code];
      return;
    }
    e.stopPropagation();
  }, true);

  ZwerkPage.closeMenu = closeMenu;
})();

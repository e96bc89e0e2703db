// Keeps the leaderboard on the page current: asks the server for the list's JSON every few
// seconds (only while the page is visible) and redraws it when it changed. Every value from the
// server goes into the page as text or through a checked address, never as markup.
'use strict';

(() => {
  const body = document.body;
  const lang = document.documentElement.lang || 'en';
  const list = body.dataset.list;
  const country = body.dataset.country;
  const keep = body.dataset.keep || '';
  const noName = body.dataset.noName || '';
  const pollMs = Math.max(1000, Number(body.dataset.pollMs) || 3000);
  const board = document.getElementById('board');
  const empty = document.getElementById('empty');
  const status = document.getElementById('status');
  const numbers = new Intl.NumberFormat(lang);
  let regions = null;
  try {
    regions = new Intl.DisplayNames([lang], { type: 'region' });
  } catch (e) {
    regions = null;
  }
  const query = new URLSearchParams({ list });
  if (list === 'country') query.set('country', country);
  const api = '/api/top?' + query.toString();

  const regionName = (code) => {
    try {
      return (regions && regions.of(code)) || code;
    } catch (e) {
      return code;
    }
  };

  // An address the page may load as an image: http or https only.
  const imageAddress = (address) => {
    if (typeof address !== 'string') return null;
    try {
      const url = new URL(address);
      return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
    } catch (e) {
      return null;
    }
  };

  const placeholder = (img) => {
    img.addEventListener('error', () => {
      if (!img.src.endsWith('/web/avatar.svg')) img.src = '/web/avatar.svg';
    });
  };

  const element = (tag, className, text) => {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  const isCountry = (c) => typeof c === 'string' && /^[A-Z]{2}$/.test(c);

  const rowOf = (r) => {
    const li = element('li', 'row');
    li.append(element('span', 'rank', String(r.rank)));
    const img = element('img', 'avatar');
    img.alt = '';
    img.width = 44;
    img.height = 44;
    img.loading = 'lazy';
    img.referrerPolicy = 'no-referrer';
    placeholder(img);
    img.src = imageAddress(r.avatar) || '/web/avatar.svg';
    li.append(img);
    const who = element('span', 'who');
    const named = typeof r.name === 'string' && r.name !== '';
    who.append(element('span', named ? 'name' : 'name none', named ? r.name : noName));
    if (list !== 'country' && isCountry(r.country)) {
      const a = element('a', r.flag ? 'flag' : 'flag code');
      a.href = '/country/' + r.country + keep;
      a.title = regionName(r.country);
      a.dataset.country = r.country;
      if (r.flag && /^\/flags\/[A-Z]{2}\.svg$/.test(r.flag)) {
        const f = element('img');
        f.src = r.flag;
        f.alt = r.country;
        f.width = 24;
        f.height = 16;
        a.append(f);
      } else {
        a.textContent = r.country;
      }
      who.append(a);
    }
    li.append(who);
    const value = list === 'races' ? r.wins : r.score;
    li.append(element('span', 'score', numbers.format(Number(value) || 0)));
    return li;
  };

  // Rows have no id; name and avatar are what a viewer tells players apart by.
  const identity = (r) => JSON.stringify([r.name, r.avatar]);
  let shown = null;

  const render = (rows) => {
    const before = new Map();
    if (shown) shown.forEach((r) => before.set(identity(r), r));
    const items = rows.map((r) => {
      const li = rowOf(r);
      const old = before.get(identity(r));
      if (shown && (!old || old.rank !== r.rank || (old.score ?? old.wins) !== (r.score ?? r.wins)))
        li.classList.add('fresh');
      return li;
    });
    board.replaceChildren(...items);
    empty.hidden = rows.length > 0;
    shown = rows;
  };

  const setLive = (live) => {
    status.textContent = live ? status.dataset.live : status.dataset.offline;
    status.classList.toggle('off', !live);
  };

  let last = null;
  let timer = 0;
  let failures = 0;

  const poll = async () => {
    timer = 0;
    try {
      const res = await fetch(api, { cache: 'no-cache', headers: { Accept: 'application/json' } });
      if (!res.ok) throw new Error('status ' + res.status);
      const text = await res.text();
      if (text !== last) {
        const data = JSON.parse(text);
        render(Array.isArray(data.rows) ? data.rows : []);
        last = text;
      }
      failures = 0;
      setLive(true);
    } catch (e) {
      failures += 1;
      setLive(false);
    }
    schedule();
  };

  // A server that does not answer is asked less often, up to once a minute.
  const schedule = () => {
    if (timer || document.hidden) return;
    timer = setTimeout(poll, Math.min(60000, pollMs * 2 ** Math.min(failures, 5)));
  };

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      clearTimeout(timer);
      timer = 0;
    } else if (!timer) {
      poll();
    }
  });

  document.querySelectorAll('img.avatar').forEach((img) => {
    placeholder(img);
    if (img.complete && img.naturalWidth === 0) img.src = '/web/avatar.svg';
  });
  document.querySelectorAll('.place, .flag').forEach((e) => {
    if (!isCountry(e.dataset.country)) return;
    if (e.classList.contains('place')) e.textContent = regionName(e.dataset.country);
    else e.title = regionName(e.dataset.country);
  });
  if (list === 'country') document.title = regionName(country) + ' · ' + document.title.replace(/^[^·]*· /, '');
  document.querySelectorAll('.score').forEach((e) => {
    const n = Number(e.textContent);
    if (Number.isFinite(n)) e.textContent = numbers.format(n);
  });
  // The address without ?lang=, so that whoever opens it reads it in their own language.
  const share = document.getElementById('share');
  if (share && (navigator.share || navigator.clipboard)) {
    share.hidden = false;
    share.addEventListener('click', async () => {
      const url = location.origin + location.pathname;
      try {
        if (navigator.share) {
          await navigator.share({ title: document.title, url });
        } else {
          await navigator.clipboard.writeText(url);
          const label = share.textContent;
          share.textContent = share.dataset.copied;
          setTimeout(() => {
            share.textContent = label;
          }, 2000);
        }
      } catch (e) {
        // Dismissed by the viewer, or not allowed here: nothing to show.
      }
    });
  }
  poll();
})();

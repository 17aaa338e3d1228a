// The publisher's site, behind the status bar's "by Dervel" link; the host opens only
// addresses on its allowed sites.
export const PUBLISHER_SITE = "https://www.dervel.com/";
export const PUBLISHER_LINK_TEXT = "by Dervel";

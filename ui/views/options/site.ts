// The publisher's site as named in the update row.
export const PUBLISHER_SITE_NAME = "dervel.com";

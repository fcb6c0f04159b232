-- wrk: players report new weekly values for random existing accounts: hero 1 at level 3, a run and
-- diamonds the server believes at any time of the week.
dofile(os.getenv("RANKING_LOAD_DIR") .. "/accounts.lua")

request = function()
  local body = string.format(
    '{"gameid":1,"chnlid":"load","version":1,"account":"%s","nick":"p","roleid":1,"level":3,"run":%d,"diamond":%d}',
    randomAccount(), math.random(1, 1000000), math.random(0, 500))
  return wrk.format("POST", "/updaterole", { ["Content-Type"] = "application/json" }, body)
end

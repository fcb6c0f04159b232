-- wrk: creates new players and writes their account ids, one a line, to $RANKING_ACCOUNTS.<thread>.
-- Each thread records $RANKING_SEED_PER_THREAD players; run.sh stops wrk once all are written. The
-- values are ones the server believes: a hero of the game within its levels (hero 0 has 60), a run and
-- diamonds well inside what even the first hour of a week can reach.
local counter = 0
function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
end

local made, limit, out = 0, 0, nil
function init(args)
  limit = tonumber(os.getenv("RANKING_SEED_PER_THREAD"))
  out = io.open(os.getenv("RANKING_ACCOUNTS") .. "." .. id, "w")
  math.randomseed(os.time() * 100 + id)
end

request = function()
  local body = string.format(
    '{"gameid":1,"chnlid":"load","version":1,"account":"","nick":"p","roleid":%d,"level":%d,"run":%d,"diamond":%d}',
    math.random(0, 2), math.random(1, 60), math.random(1, 1000000), math.random(0, 500))
  return wrk.format("POST", "/updaterole", { ["Content-Type"] = "application/json" }, body)
end

response = function(status, headers, body)
  local account = body:match('"account":"(%x+)"')
  if status == 200 and account and made < limit then
    out:write(account, "\n")
    made = made + 1
    if made == limit then out:flush() end
  end
end

-- wrk: players ask for their standing.
dofile(os.getenv("RANKING_LOAD_DIR") .. "/accounts.lua")

request = function()
  return wrk.format("GET", "/queryrole?gameid=1&version=1&account=" .. randomAccount())
end

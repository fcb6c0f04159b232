-- Shared by the load scripts: the seeded account ids and a per-thread random source.
local accounts = {}
for line in io.lines(os.getenv("RANKING_ACCOUNTS")) do
  if #line > 0 then accounts[#accounts + 1] = line end
end

local counter = 0
function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
end

function init(args)
  math.randomseed(os.time() * 100 + (id or 0))
end

function randomAccount()
  return accounts[math.random(#accounts)]
end
